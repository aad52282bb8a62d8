// Points and rectangles in screen cells. A rectangle runs from its top-left corner `a` to its
// bottom-right corner `b`, with `b` exclusive, in the coordinates of the view that holds it.
#pragma once

#include <algorithm>

namespace quorlane {

struct Point {
  int x = 0;  // column
  int y = 0;  // row

  friend bool operator==(const Point&, const Point&) = default;
  friend Point operator+(Point l, Point r) { return {l.x + r.x, l.y + r.y}; }
  friend Point operator-(Point l, Point r) { return {l.x - r.x, l.y - r.y}; }
  Point& operator+=(Point d) {
    x += d.x, y += d.y;
    return *this;
  }
  Point& operator-=(Point d) {
    x -= d.x, y -= d.y;
    return *this;
  }
};

struct Rect {
  Point a;  // top-left corner, inside
  Point b;  // bottom-right corner, outside

  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  Rect(Point topLeft, Point bottomRight) : a(topLeft), b(bottomRight) {}

  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  Point size() const { return b - a; }
  // True when the rectangle holds no cell.
  bool empty() const { return a.x >= b.x || a.y >= b.y; }
  bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  // Shifts both corners by (dx, dy).
  Rect& move(int dx, int dy) {
    a += Point{dx, dy}, b += Point{dx, dy};
    return *this;
  }
  // Moves the left and right edges out by dx and the top and bottom by dy (in when negative).
  Rect& grow(int dx, int dy) {
    a -= Point{dx, dy}, b += Point{dx, dy};
    return *this;
  }
  // Shifts the rectangle, keeping its size, to lie inside `area` as far as it fits (a rectangle
  // larger than `area` keeps to its top-left corner).
  Rect& moveInside(const Rect& area) {
    const int dx = (b.x > area.b.x ? area.b.x - b.x : 0);
    const int dy = (b.y > area.b.y ? area.b.y - b.y : 0);
    move(dx, dy);
    return move(a.x < area.a.x ? area.a.x - a.x : 0, a.y < area.a.y ? area.a.y - a.y : 0);
  }
  // Keeps only the part shared with `r` (possibly empty).
  Rect& intersect(const Rect& r);
  // Becomes the smallest rectangle holding both.
  Rect& unite(const Rect& r);

  friend bool operator==(const Rect&, const Rect&) = default;
};

// `size` kept between `min` and `max` in each direction; where `max` is below `min`, `min` wins.
inline Point clampSize(Point size, Point min, Point max) {
  return {std::clamp(size.x, min.x, std::max(min.x, max.x)),
          std::clamp(size.y, min.y, std::max(min.y, max.y))};
}

inline Rect& Rect::intersect(const Rect& r) {
  a.x = a.x > r.a.x ? a.x : r.a.x;
  a.y = a.y > r.a.y ? a.y : r.a.y;
  b.x = b.x < r.b.x ? b.x : r.b.x;
  b.y = b.y < r.b.y ? b.y : r.b.y;
  return *this;
}

inline Rect& Rect::unite(const Rect& r) {
  a.x = a.x < r.a.x ? a.x : r.a.x;
  a.y = a.y < r.a.y ? a.y : r.a.y;
  b.x = b.x > r.b.x ? b.x : r.b.x;
  b.y = b.y > r.b.y ? b.y : r.b.y;
  return *this;
}

}  // namespace quorlane

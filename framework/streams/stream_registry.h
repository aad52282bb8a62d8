// The types that objects streams can hold, by number: for each, how to write an object's record
// and how to make an object again from one. A part of the program state: the program registers
// its types once at start, and each test starts with none.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "system/program_state.h"

namespace quorlane {

class StreamReader;
class StreamWriter;
class View;

class StreamRegistry : public ProgramState::Part {
 public:
  // Writes the record of an object of the type (the type number is written already).
  using Store = std::function<void(StreamWriter&, const View&)>;
  // Makes an object of the type from its record: null after refusing the stream, or when the
  // object heap has no room.
  using Load = std::function<std::unique_ptr<View>(StreamReader&)>;

  struct Entry {
    std::uint16_t number;  // the type number in streams, never 0
    std::type_index type;  // the object's dynamic type
    Store store;
    Load load;
  };

  // Registers `type` under `number`. Registering a type again under its own number replaces
  // its functions; false, with nothing changed, for number 0, a number another type has, or a
  // type registered under another number.
  bool add(std::uint16_t number, std::type_index type, Store store, Load load);
  // The entry of a number or of a type; null when none is registered.
  const Entry* byNumber(std::uint16_t number) const;
  const Entry* byType(std::type_index type) const;

 private:
  std::map<std::uint16_t, Entry> entries_;            // by number
  std::map<std::type_index, std::uint16_t> numbers_;  // each type's number
};

// The registry of the program state in force.
StreamRegistry& streamRegistry();

// Registers T under `number` with `store`, a store function of T's own or of a base of T's
// when T stores no more than its base does, and `load`; false as add.
template <class T, class Stored>
bool registerStreamType(std::uint16_t number, void (*store)(StreamWriter&, const Stored&),
                        StreamRegistry::Load load) {
  static_assert(std::is_base_of_v<Stored, T>);
  return streamRegistry().add(
      number, typeid(T),
      [store](StreamWriter& writer, const View& object) {
        store(writer, static_cast<const T&>(object));
      },
      std::move(load));
}

}  // namespace quorlane

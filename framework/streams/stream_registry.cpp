// The stored types by number and by type, in the program state's part.
#include "framework/streams/stream_registry.h"

#include <utility>

namespace quorlane {

// Keeps two maps in step, number to entry and type to number, so that each registered number and
// type belong to each other alone. Adding checks both maps before it changes either, which is why
// a refusal leaves them untouched. Lookup by type goes through the number, so both lookups end at
// the same entry.
bool StreamRegistry::add(std::uint16_t number, std::type_index type, Store store, Load load) {
  if (number == 0) return false;
  const auto byNumberIt = entries_.find(number);
  if (byNumberIt != entries_.end() && byNumberIt->second.type != type) return false;
  const auto byTypeIt = numbers_.find(type);
  if (byTypeIt != numbers_.end() && byTypeIt->second != number) return false;
  entries_.insert_or_assign(number, Entry{number, type, std::move(store), std::move(load)});
  numbers_.insert_or_assign(type, number);
  return true;
}

const StreamRegistry::Entry* StreamRegistry::byNumber(std::uint16_t number) const {
  const auto it = entries_.find(number);
  return it == entries_.end() ? nullptr : &it->second;
}

const StreamRegistry::Entry* StreamRegistry::byType(std::type_index type) const {
  const auto it = numbers_.find(type);
  return it == numbers_.end() ? nullptr : byNumber(it->second);
}

StreamRegistry& streamRegistry() {
  return ProgramState::current().part<StreamRegistry>();
}

}  // namespace quorlane

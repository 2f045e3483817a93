#pragma once
// Commands the simulated controller faults (refuses, leaves unanswered or does not take):
// always, or on one use only, counted from the moment the fault was set.

#include <cstdint>
#include <map>
#include <set>

namespace sim::ec {

class CommandFaults {
  public:
    CommandFaults() = default;
    CommandFaults(const std::set<std::uint8_t>& always,
                  const std::map<std::uint8_t, unsigned>& on_use);

    void set(std::uint8_t command, bool faulted);
    // Faults the command on its nth use from now (1: the next one), besides any other use set
    // so before.
    void set_on_use(std::uint8_t command, unsigned nth);
    // Counts one use of the command; true when this use is faulted.
    bool hit(std::uint8_t command);

  private:
    std::set<std::uint8_t> always_;
    std::map<std::uint8_t, unsigned> uses_;
    std::map<std::uint8_t, std::set<unsigned>> faulted_uses_;  // uses, counted in uses_, faulted
};

}  // namespace sim::ec

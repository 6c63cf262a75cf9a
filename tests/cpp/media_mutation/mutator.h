#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ZMedia::test {

// Damages a file's bytes the way storage and networks do: bits flipped,
// blocks zeroed, duplicated or inserted, the file cut short. The same seed
// gives the same damage.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    // One to four damages; `what` names each, for the report of a run.
    std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, std::string &what);

private:
    size_t pick(size_t below) { return below == 0 ? 0 : std::uniform_int_distribution<size_t>(0, below - 1)(random_); }
    void flip(std::vector<uint8_t> &bytes, std::string &what);
    void zero(std::vector<uint8_t> &bytes, std::string &what);
    void duplicate(std::vector<uint8_t> &bytes, std::string &what);
    void insert(std::vector<uint8_t> &bytes, std::string &what);
    void cut(std::vector<uint8_t> &bytes, std::string &what);
    // A block length: mostly small, now and then a few KiB.
    size_t block_length(size_t limit);

    std::mt19937 random_;
};

}  // namespace ZMedia::test

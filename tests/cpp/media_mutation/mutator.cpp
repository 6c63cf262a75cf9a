/*
 * Applies a few random damages in a row to a copy of a file's bytes and notes each one in a text.
 * All choices are drawn from the one seeded generator, so adding, removing or reordering a draw
 * changes what every later choice of a seed gives.
 */
#include "mutator.h"

#include <algorithm>

namespace ZMedia::test {

std::vector<uint8_t> Mutator::mutate(std::vector<uint8_t> bytes, std::string &what) {
    what.clear();
    const size_t count = 1 + pick(4);
    // A cut of a single remaining byte leaves nothing, and the damages need at least one byte to
    // index, so the loop stops there.
    for (size_t i = 0; i < count && !bytes.empty(); ++i) {
        switch (pick(5)) {
        case 0: flip(bytes, what); break;
        case 1: zero(bytes, what); break;
        case 2: duplicate(bytes, what); break;
        case 3: insert(bytes, what); break;
        default: cut(bytes, what); break;
        }
    }
    return bytes;
}

// One time in eight the length is 1 to 8192, otherwise 1 to 64, then clipped to the limit: 50
// drawn with 10 bytes left gives 10.
size_t Mutator::block_length(size_t limit) {
    size_t length = pick(8) == 0 ? 1 + pick(8192) : 1 + pick(64);
    return std::min(length, std::max<size_t>(limit, 1));
}

void Mutator::flip(std::vector<uint8_t> &bytes, std::string &what) {
    // The same bit may be hit twice, which restores it, so the number noted is of flips made and
    // not of bits changed.
    const size_t flips = 1 + pick(16);
    for (size_t i = 0; i < flips; ++i)
        bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1u << pick(8));
    what += " flip" + std::to_string(flips);
}

void Mutator::zero(std::vector<uint8_t> &bytes, std::string &what) {
    size_t at = pick(bytes.size());
    size_t length = block_length(bytes.size() - at);
    std::fill(bytes.begin() + at, bytes.begin() + at + length, 0);
    what += " zero" + std::to_string(length) + "@" + std::to_string(at);
}

void Mutator::duplicate(std::vector<uint8_t> &bytes, std::string &what) {
    size_t from = pick(bytes.size());
    size_t length = block_length(bytes.size() - from);
    // May equal the size, which appends the block. The block is copied out first because a vector
    // cannot insert a range of its own elements.
    size_t to = pick(bytes.size() + 1);
    std::vector<uint8_t> block(bytes.begin() + from, bytes.begin() + from + length);
    bytes.insert(bytes.begin() + to, block.begin(), block.end());
    what += " dup" + std::to_string(length) + "@" + std::to_string(to);
}

void Mutator::insert(std::vector<uint8_t> &bytes, std::string &what) {
    size_t at = pick(bytes.size() + 1);
    size_t length = block_length(8192);
    std::vector<uint8_t> block(length);
    for (uint8_t &b : block)
        b = static_cast<uint8_t>(pick(256));
    bytes.insert(bytes.begin() + at, block.begin(), block.end());
    what += " insert" + std::to_string(length) + "@" + std::to_string(at);
}

void Mutator::cut(std::vector<uint8_t> &bytes, std::string &what) {
    // In the second half: a file cut before its headers only fails to open.
    size_t keep = bytes.size() / 2 + pick(bytes.size() - bytes.size() / 2);
    // Always shorter than before: 101 bytes keep 50 to 100.
    bytes.resize(keep);
    what += " cut@" + std::to_string(keep);
}

}  // namespace ZMedia::test

// How a structure file reader ended.  The reader reports through the log; the
// outcome lets the views and the command line decide what to enable.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

enum class ReadStatus {
    Good,
    BadFormat,      // wrong type indicator or version
    Truncated,      // the data ends inside a structure; what was read is kept
    TooManyTitles,  // an index with more than 999 titles; nothing was taken
};

struct ReadOutcome {
    ReadOutcome() = default;
    ReadOutcome(ReadStatus s, std::size_t at, std::string text)
        : status(s), offset(at), message(std::move(text)) {}

    ReadStatus status = ReadStatus::Good;
    std::size_t offset = 0;  // file offset where the problem was found
    std::string message;     // the error text, naming the file, the field and the offset
    // When every problem found was one the reader could step over, what a
    // file written from the model leaves out or changes, one item each
    // ("the segment of type $17 at $00000000 (6 bytes)"); empty otherwise.
    std::vector<std::string> losses;
    bool good() const { return status == ReadStatus::Good; }
    // Read with problems, but whole apart from `losses`: such a model may be
    // written once the user has accepted what it loses.
    bool recoverable() const { return !good() && !losses.empty(); }
};

}  // namespace lumora

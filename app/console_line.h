#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sl::app {

// A console line that cannot run: the console prints "error: " and the message, and goes on.
class ConsoleError : public std::runtime_error {
public:
    explicit ConsoleError(const std::string& what) : std::runtime_error(what) {}
};

// The line without its comment and surrounding blanks. A '#' starts a comment at the start
// of the line or after a blank, so "echo a#b" keeps its '#'.
std::string_view stripComment(std::string_view line);

// One console line split into blank-separated words, the comment removed.
class CommandLine {
public:
    explicit CommandLine(std::string_view line);

    bool empty() const { return words_.empty(); }
    std::size_t size() const { return words_.size(); }
    std::string_view word(std::size_t index) const { return words_.at(index); }
    // The line from word `index` to its end, inner blanks kept; empty past the last word.
    std::string_view restFrom(std::size_t index) const;
    // The line between word `first` and the last word, inner blanks kept (a path before a
    // value).
    std::string_view between(std::size_t first, std::size_t last) const;

private:
    std::string_view text_;
    std::vector<std::string_view> words_;
};

// Whole-word numbers: "12", "-3", "0.5", "1e3"; anything else is a ConsoleError that names
// `what`. Floats must be finite; ints must fit 32 bits.
std::int32_t parseInt(std::string_view word, std::string_view what);
float parseFloat(std::string_view word, std::string_view what);

// Numbers as the console prints them: up to 7 significant digits, no trailing zeros ("0.5",
// "12.5", "1", "1e+09").
std::string formatNumber(double value);
std::string formatVec3(Vec3 v);
// A text made to fit one answer line: line breaks and every other control character show
// as escapes ("\n", "\r", "\t", "\x1b"), so no stored text can forge a line of output.
std::string oneLine(std::string_view text);

}  // namespace sl::app

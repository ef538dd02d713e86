/*
 * Splits a console line into words, parses words into numbers and formats values for the answers.
 * The constructor first cuts the comment and outer blanks, then stores each word as a view into
 * the remaining text. That lets restFrom and between return stretches of the line with their inner
 * blanks intact, and it requires the line's characters to outlive the views. The parsers take a
 * whole word or throw a ConsoleError naming the argument.
 */
#include "app/console_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sl::app {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string quoted(std::string_view word) {
    std::string out(1, '"');
    out.append(word);
    out += '"';
    return out;
}

}  // namespace

std::string_view stripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays: "echo a#b # note" becomes "echo a#b".
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) {
            line = line.substr(0, i);
            break;
        }
    }
    return trim(line);
}

CommandLine::CommandLine(std::string_view line) : text_(stripComment(line)) {
    std::size_t i = 0;
    while (i < text_.size()) {
        while (i < text_.size() && isBlank(text_[i]))
            ++i;
        std::size_t start = i;
        while (i < text_.size() && !isBlank(text_[i]))
            ++i;
        if (i > start) words_.push_back(text_.substr(start, i - start));
    }
}

std::string_view CommandLine::restFrom(std::size_t index) const {
    // An index past the last word gives an empty view, which callers use to detect a missing
    // argument.
    if (index >= words_.size()) return {};
    return text_.substr(static_cast<std::size_t>(words_[index].data() - text_.data()));
}

std::string_view CommandLine::between(std::size_t first, std::size_t last) const {
    // The word at last must exist, though it is left out of the result. For "call /A/Big Door
    // C.H", between(1, 3) gives "/A/Big Door".
    if (first >= last || last >= words_.size()) return {};
    const char* begin = words_[first].data();
    const char* end = words_[last - 1].data() + words_[last - 1].size();
    return {begin, static_cast<std::size_t>(end - begin)};
}

std::int32_t parseInt(std::string_view word, std::string_view what) {
    // Parsing into 64 bits tells a number that is too large from text that is no number:
    // 3000000000 "does not fit 32 bits", while "12x" leaves ptr at the x and "must be a whole
    // number".
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && ptr == end &&
         (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()))) {
        throw ConsoleError(std::string(what) + " " + quoted(word) + " does not fit 32 bits");
    }
    if (ec != std::errc() || ptr != end || word.empty()) {
        throw ConsoleError(std::string(what) + " must be a whole number, not " + quoted(word));
    }
    return static_cast<std::int32_t>(value);
}

float parseFloat(std::string_view word, std::string_view what) {
    float value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The isfinite test is needed because from_chars accepts "inf" and "nan" as valid input.
    if (ec != std::errc() || ptr != end || word.empty() || !std::isfinite(value)) {
        throw ConsoleError(std::string(what) + " must be a finite number, not " + quoted(word));
    }
    return value;
}

std::string formatNumber(double value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

std::string formatVec3(Vec3 v) {
    return formatNumber(v.x) + " " + formatNumber(v.y) + " " + formatNumber(v.z);
}

std::string oneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Without the cast, bytes from 0x80 up could be negative and be taken for control
        // characters; this way UTF-8 text passes unchanged. Byte 0x1b becomes \x1b.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace sl::app

// The console's line parser over arbitrary bytes: splitting, comments, the number readers and
// the escaping of what is printed. Any crash, sanitizer report or broken promise is a find.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/console_line.h"

namespace {

void require(bool promise) {
    if (!promise) __builtin_trap();
}

// What the console prints must be one line of printable bytes.
void requirePrintable(const std::string& text) {
    for (unsigned char c : text)
        require(c >= 0x20 && c != 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sl::app::CommandLine line(text);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view word = line.word(i);
        require(!word.empty());
        try {
            const std::int32_t n = sl::app::parseInt(word, "N");
            require(std::to_string(n).size() <= word.size() + 1);
        } catch (const sl::app::ConsoleError&) {
        }
        try {
            const float f = sl::app::parseFloat(word, "X");
            requirePrintable(sl::app::formatNumber(f));
        } catch (const sl::app::ConsoleError&) {
        }
        requirePrintable(sl::app::oneLine(line.restFrom(i)));
        if (i + 1 < line.size()) requirePrintable(sl::app::oneLine(line.between(i, i + 1)));
    }
    requirePrintable(sl::app::oneLine(text));
    requirePrintable(sl::app::oneLine(sl::app::stripComment(text)));
    return 0;
}

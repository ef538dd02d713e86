#include "_Scripts/HealthBar.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/ui/image.h"

namespace game {
namespace {

// A whole decimal number, surrounding blanks and a leading '+' allowed; nullopt for anything
// else, including a number too large for 32 bits.
std::optional<std::int32_t> parseWholeNumber(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

void HealthBar::frameTick() {
    // A text that is not a number (a blank before the first reading, a label) leaves the bar
    // where it was.
    const std::optional<std::int32_t> parsed = parseWholeNumber(TexthealthText->text);
    if (!parsed) return;
    health = *parsed;
    Image_fill = static_cast<float>(health) / kFullHealth;
    auto* bar = object().getComponent<sl::Image>();
    if (!bar) throw sl::MissingReference("HealthBar needs an Image on its own object");
    bar->fillAmount = Image_fill;
}

}  // namespace game

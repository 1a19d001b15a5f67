// The text-to-integer conversion never crashes and accepts exactly optional blanks, an optional
// sign and decimal digits within the 32-bit range: checked against std::from_chars.
#include "runtime/Convert.h"
#include "runtime/Exceptions.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::optional<int32_t> reference(std::string_view text)
{
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // Only texts that are exactly their UTF-8 bytes can be compared byte for byte.
    if (text.toUtf8() != QByteArray(bytes.data(), qsizetype(bytes.size())))
        return 0;
    const std::optional<int32_t> expected = reference(bytes);
    try {
        const int32_t value = StrToInt(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const EConvertError &e) {
        if (expected
            || e.Message() != QStringLiteral("'%1' is not a valid integer value").arg(text))
            std::abort();
    }
    return 0;
}

/*
 * Supplies the default translation, which ignores the context and returns the source text, and
 * fill, which copies a pattern while putting arguments in place of %1 to %9.
 */
#include "wording/translator.h"

#include <vector>

namespace tuner {

std::string Translator::translate(const char* /*context*/, const char* source) const {
    return source;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> args(arguments);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        if (c == '%' && k + 1 < pattern.size() && pattern[k + 1] >= '1' && pattern[k + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[k + 1] - '1');
            if (n < args.size()) {
                out.append(args[n]);
                // Skipping the digit and never rescanning the output means an argument's own %2
                // stays literal.
                ++k;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tuner

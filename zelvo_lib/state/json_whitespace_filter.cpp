/*
 * Hands JSON text to a stream reader piece by piece, shortening blanks on the way. Each time the
 * reader has used up the output buffer, underflow() fetches a piece, copies it across and
 * publishes the result. The three flags live in the object, not in the loop, so a string, an
 * escape or a run of blanks cut by a piece boundary carries on correctly.
 */
#include "state/json_whitespace_filter.h"

#include <algorithm>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// A short text (a clock value) takes a buffer of its own size, not a whole piece.
JsonWhitespaceFilter::JsonWhitespaceFilter(const char* begin, const char* end)
    : next_(begin), end_(end), outputSize_(std::clamp<std::streamsize>(end - begin, 1, pieceSize)),
      output_(std::make_unique_for_overwrite<char[]>(std::size_t(outputSize_))) {}

JsonWhitespaceFilter::JsonWhitespaceFilter(std::streambuf& source)
    : source_(&source), outputSize_(pieceSize),
      input_(std::make_unique_for_overwrite<char[]>(pieceSize)),
      output_(std::make_unique_for_overwrite<char[]>(pieceSize)) {}

JsonWhitespaceFilter::~JsonWhitespaceFilter() = default;

// A stream source has to be copied into input_ first; text in memory is handed out in place, so it
// must outlive the filter.
std::streamsize JsonWhitespaceFilter::nextPiece(const char*& piece) {
    if (source_ != nullptr) {
        piece = input_.get();
        return source_->sgetn(input_.get(), pieceSize);
    }
    piece = next_;
    const std::streamsize length = std::min<std::streamsize>(end_ - next_, outputSize_);
    next_ += length;
    return length;
}

JsonWhitespaceFilter::int_type JsonWhitespaceFilter::underflow() {
    // Loops because a piece of nothing but blanks after a blank yields no output, and that must
    // not look like the end.
    while (gptr() == egptr()) {
        const char* piece = nullptr;
        const std::streamsize length = nextPiece(piece);
        if (length <= 0) {
            return traits_type::eof();
        }
        char* out = output_.get();
        for (const char* in = piece; in != piece + length; ++in) {
            const char c = *in;
            if (inString_) {
                // The character after a backslash is copied unread, so the inner quote of "a\"  b"
                // doesn't end the string and its two blanks stay.
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                } else if (c == '"') {
                    inString_ = false;
                }
            } else if (isSpace(c)) {
                if (!spaced_) {
                    spaced_ = true;
                    *out++ = ' ';
                }
                continue;
            } else if (c == '"') {
                inString_ = true;
            }
            spaced_ = false;
            *out++ = c;
        }
        setg(output_.get(), output_.get(), out);
    }
    return traits_type::to_int_type(*gptr());
}

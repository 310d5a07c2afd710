#pragma once

#include <memory>
#include <streambuf>

// JSON text with every run of whitespace between tokens squeezed to one
// space, read from memory or from another stream buffer. The value is the
// same; the parser, though, keeps every character since its last string or
// number (and copies them into its error message, a control character as
// eight), so that a few megabytes of blanks would cost it many times that.
class JsonWhitespaceFilter : public std::streambuf {
public:
    JsonWhitespaceFilter(const char* begin, const char* end);
    explicit JsonWhitespaceFilter(std::streambuf& source);
    ~JsonWhitespaceFilter() override;
    JsonWhitespaceFilter(const JsonWhitespaceFilter&) = delete;
    JsonWhitespaceFilter& operator=(const JsonWhitespaceFilter&) = delete;

protected:
    int_type underflow() override;

private:
    static constexpr std::streamsize pieceSize = 64 * 1024;

    // The next piece of the source; empty at its end.
    std::streamsize nextPiece(const char*& piece);

    std::streambuf* source_ = nullptr;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    // No piece is longer than the output buffer.
    std::streamsize outputSize_;
    std::unique_ptr<char[]> input_;
    std::unique_ptr<char[]> output_;
    bool inString_ = false;
    bool escaped_ = false;
    bool spaced_ = false;
};

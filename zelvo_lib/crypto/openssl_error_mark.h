#pragma once

#include <openssl/err.h>

// Errors our own OpenSSL calls cause stay off the thread's error queue, where
// the TLS code of the network stack would find them later.
class OpenSslErrorMark {
public:
    OpenSslErrorMark() { ERR_set_mark(); }
    ~OpenSslErrorMark() { ERR_pop_to_mark(); }
    OpenSslErrorMark(const OpenSslErrorMark&) = delete;
    OpenSslErrorMark& operator=(const OpenSslErrorMark&) = delete;
};

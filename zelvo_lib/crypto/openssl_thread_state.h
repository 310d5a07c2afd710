#pragma once

#include <openssl/crypto.h>

// What OpenSSL keeps for the calling thread (its error queue, its random
// generator) goes now. For pool threads after their work: such a thread may
// still stand when the process ends, after OpenSSL's own clean-up, and what it
// kept would never be given back. OpenSSL makes it again when needed.
inline void releaseOpenSslThreadState() {
    OPENSSL_thread_stop();
}

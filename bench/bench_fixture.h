#pragma once

// The global state a benchmark needs: its own data directory, the string
// table and the kit's fonts. False when one of them cannot be set up.
bool initBench();

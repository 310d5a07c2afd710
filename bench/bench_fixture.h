#pragma once

// What a benchmark of the widget kit needs: the words of the string table
// and the kit's fonts. False when one of them cannot be set up.
bool initBench();

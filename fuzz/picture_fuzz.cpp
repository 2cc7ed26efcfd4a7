// The picture decoders as the desktop builds them, PNG through libpng (picture_input.h).
#include "fuzz/picture_input.h"

// The picture decoders as the browser builds them, PNG through our chunk checks and stb_image
// (picture_input.h); linked with canvas_stb instead of canvas.
#include "fuzz/picture_input.h"

#include "gif/GifDecoder.h"

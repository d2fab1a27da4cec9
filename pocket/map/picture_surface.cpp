#include "picture_surface.h"

DibSurface gPictureSurface;

#include "line/line_listing.h"

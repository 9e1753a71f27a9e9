#include "line/line_listing.h"

#include <gtest/gtest.h>

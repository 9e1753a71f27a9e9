#include "line/line_script.h"

#include <gtest/gtest.h>

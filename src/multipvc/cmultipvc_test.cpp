#include "multipvc/cmultipvc.h"

#include <gtest/gtest.h>

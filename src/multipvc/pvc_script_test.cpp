#include "multipvc/pvc_script.h"

#include <gtest/gtest.h>

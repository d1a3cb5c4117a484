#include "BuilderTestHelpers.h"

#include "common/fixture.h"

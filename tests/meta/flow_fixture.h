// The fixture lives in common/flow_fixture.h, shared with the run-flow tests. This name
// stays only so page tests written in parallel against it keep building; include the
// common one in new tests.
#pragma once
#include "common/flow_fixture.h"

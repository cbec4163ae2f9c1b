// The fixture lives in common/flow_fixture.h, shared by the page, shop, missions,
// settings and run-flow tests. This name stays so tests that include it, some
// still being written on other branches, keep building; new tests include the
// common one.
#pragma once
#include "common/flow_fixture.h"

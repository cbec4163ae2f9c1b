// The shop's two code tables: which Modules level an upgrade code raises (and
// its save operation), which stock a single-use code raises (with its upper
// limit and save operation), and the price rule of the next upgrade level.
#pragma once
#include <string>

namespace shop {

// Upgrade codes 0-5: jetpack, sneakers, magnet, multiplier, hoverbike, hoverboard.
// Null for an unknown code.
int* UpgradeLevel(int codeItem);
void SaveUpgradeLevel(int codeItem);

// Single-use codes 2, 4, 5 (hoverboards, head starts, score boosters); code 3 is
// the mystery box, which has no stock. Null / 0 for codes without a stock.
int* ItemStock(int codeItem);
int ItemLimit(int codeItem);
void SaveItemStock(int codeItem);

// The price of the level after `level`: 250 x 2^(level+1), capped at maxCost.
int UpgradePrice(int level, float maxCost);

}  // namespace shop

// Keeps zv_game a valid library while it has no other sources.

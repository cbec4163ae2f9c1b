// Keeps zv_platform_sdl a valid library while it has no other sources.

#pragma once

// Makes the offscreen platform (the tests' screen) a screen of `width` × `height`
// instead of its default 800 × 600, so windows are laid out as on a real desktop.
// Call before the application object is created.
void UseOffscreenScreen(int width, int height);

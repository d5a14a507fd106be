/* Stands in for libXrandr.so.2 without any of its functions: Wine then takes its monitors from
 * Xinerama (fake_xinerama.c) instead of the display's one RandR output. */
int tolvane_no_randr;

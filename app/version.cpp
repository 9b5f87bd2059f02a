namespace hexdrop {
const char* Version() { return HEXDROP_VERSION; }
}  // namespace hexdrop

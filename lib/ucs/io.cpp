// Placeholder until the Unicode layer lands.

// The translation unit whose precompiled headers every window test reuses.

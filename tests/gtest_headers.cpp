// The translation unit whose precompiled headers every GoogleTest executable reuses.

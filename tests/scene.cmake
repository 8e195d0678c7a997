# Test programs for this area.

// What screen readers are told of the toolkit's own controls.
#pragma once

// Makes the swatch known to screen readers as a picture whose value is its code.
void InstallAccessibility();

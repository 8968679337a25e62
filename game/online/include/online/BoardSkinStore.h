#pragma once
// Which board skin may stay in use, given the user's props. Skin n (0 to 5)
// is the prop 1024 + n and is owned when its second value (days left) is 1
// or more; skin 0 is everyone's.
//
// Main thread only.

// The stored skin while the props table has not arrived (nothing is known
// yet, so nothing is taken away); otherwise the stored skin when it is
// owned, else 0.
int boardSkinInUse(int storedSkin);

// The pictures the fade sphere shows while a match loads: the controls of that match in the
// current gameplay mode, "instructions/battle_<mode>" and "instructions/race_<mode>" with mode
// mouse, gamepad, touch or vr. Registered as textures, painted on first use; opaque, because
// the sphere shows their colour only.
#pragma once

void RegisterInstructionPictures();

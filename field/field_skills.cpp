// Field skills: the per-iteration step of the running skill.
#include "field/field.h"

// Placeholder: no skill has a routine yet, so an active skill stays as it is.
void CField::UpdateFieldSkill() {}

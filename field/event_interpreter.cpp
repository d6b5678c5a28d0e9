// The field's side of the event-script interpreter: triggers, the pending-event
// queue and the running script.
#include "field/field.h"

bool CField::FireTrigger(TriggerId id) {
  for (const CPairNode* t = triggers; t; t = t->next)
    if (t->a == id) {
      if (queue)
        queue->Append(0, t->b);
      else {
        queue = new CPairNode;
        queue->Set(0, t->b);
      }
      return true;
    }
  return false;
}

// Placeholder: pending events are not started yet, so nothing runs and no
// script starts a transition.
bool CField::RunPendingEvents() { return true; }

// Placeholder: no command has a handler yet, which stops the script.
void CField::RunScript() { StopScript(); }

void CField::StopScript() {
  current = nullptr;
  commandIndex = -1;
}

void CField::SkipWait() {
  for (CPairNode* e = queue; e; e = e->next)
    if (e->a < -20) e->a = 0;
}

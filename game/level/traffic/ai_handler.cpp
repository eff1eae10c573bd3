#include "level/traffic/ai_handler.h"

#include "platform/log.h"

void AIHandler::start() {
  if (!AIObject) return;
  // Hiding the volume's own object (or a parent of it) would take the volume away with it.
  for (const sw::GameObject* o = gameObject(); o; o = o->parent())
    if (o == AIObject.get()) {
      sw::log::warning("AIHandler on '{}' would hide its own volume; '{}' stays shown", gameObject()->name(),
                       AIObject->name());
      return;
    }
  AIObject->setActive(false);
}

void AIHandler::onTriggerEnter(sw::Collider&) {
  if (AIObject) AIObject->setActive(true);
}

void AIHandler::describe(sw::TypeBuilder<AIHandler>& t) { t.field("AIObject", &AIHandler::AIObject); }

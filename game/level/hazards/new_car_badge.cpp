#include "level/hazards/new_car_badge.h"

#include "state/pref_keys.h"

void SpecialCar::awake() {
  if (_instace && _instace != this) {
    sw::Component::destroy(this);
    return;
  }
  _instace = this;
}

void SpecialCar::onDestroy() {
  // Cleared with its scene, so the badge of the next menu visit is not taken for a duplicate.
  if (_instace == this) _instace = nullptr;
}

void SpecialCar::update() {
  if (_instace != this) return;  // a duplicate waiting for its removal at the end of the frame
  if (Keys::DisableNewCar.get() != 0) {
    gameObject()->setActive(false);
    if (_text) _text->setActive(false);
    if (_text2) _text2->setEnabled(false);
    return;
  }
  gameObject()->setActive(true);
  if (auto* source = _text ? _text->getComponent<sw::Text>() : nullptr) _timeString = source->text();
  if (_text2 && _text2->text() != _timeString) _text2->setText(_timeString);
}

void SpecialCar::describe(sw::TypeBuilder<SpecialCar>& t) {
  t.field("_text", &SpecialCar::_text);
  t.field("_text2", &SpecialCar::_text2);
  t.field("_timeString", &SpecialCar::_timeString);
}

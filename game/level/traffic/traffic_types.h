#pragma once
// The scripted traffic: cars and planes on waypoint loops, crossing cars, appearing objects.
void registerTrafficTypes();

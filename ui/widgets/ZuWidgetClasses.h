#pragma once

// Registers the class records of every widget and basic item, so that each
// can be created by name even where no code names its type. Runs during
// static initialisation of any program that links the widget item.
bool zuRegisterWidgetClasses();

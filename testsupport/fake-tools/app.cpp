// The program of an app in a bundle: it runs until it is ended, as an app does while the user keeps it
// open, and does nothing else.

#include <unistd.h>

int main()
{
    for (;;)
        ::pause();
}

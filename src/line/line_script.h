// (being written) The command lines of the Line Configuration page's Apply.
#pragma once

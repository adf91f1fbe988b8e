"""What a test script's Python part gets from its shell (window_lib.bash's test_python): the
scratch folder, the executable and the assets folder."""
import os

work, binary, assets = os.environ["WORK"], os.environ["BINARY"], os.environ["ASSETS"]
